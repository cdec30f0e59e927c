#include "import/KeptRecordIndex.h"

namespace skein {

namespace {

template <typename Record>
const void* LastOf(const std::vector<std::shared_ptr<Record>>& list) {
  return list.empty() ? nullptr : list.back().get();
}

}  // namespace

KeptRecordIndex::KeptRecordIndex(const std::shared_ptr<DataSetClass>& project) : project_(project), adder_(*project) {}

KeptRecordIndex::Marks KeptRecordIndex::MarksOf(const DataSetClass& project) {
  return Marks{{project.messages.size(), LastOf(project.messages)},
               {project.soundings.size(), LastOf(project.soundings)},
               {project.loneTos.size(), LastOf(project.loneTos)}};
}

bool KeptRecordIndex::Fits(const std::shared_ptr<DataSetClass>& project, uint64_t generation) const {
  // A project that is gone may have left its address to a new one: compare owners, not addresses.
  const std::shared_ptr<DataSetClass> own = project_.lock();
  return sealed_ && own && own == project && generation == generation_ && MarksOf(*project) == marks_;
}

RecordAdder& KeptRecordIndex::For(std::shared_ptr<KeptRecordIndex>& kept, const std::shared_ptr<DataSetClass>& project,
                                  uint64_t generation) {
  if (!kept || !kept->Fits(project, generation)) {
    kept.reset();  // the old index goes before the new one is built
    kept = std::make_shared<KeptRecordIndex>(project);
  }
  kept->sealed_ = false;
  return kept->adder_;
}

void KeptRecordIndex::Seal(uint64_t generation) {
  const std::shared_ptr<DataSetClass> own = project_.lock();
  if (!own) return;
  sealed_ = true;
  generation_ = generation;
  marks_ = MarksOf(*own);
}

}  // namespace skein
