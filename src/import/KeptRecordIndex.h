#pragma once
// The duplicate index of the open project, kept from one Add Data command to the next so
// that adding a few lines to a large project does not index every stored record again.
//
// It is used again only while it provably follows the records: the same project, the same
// project generation (every operation that edits, adds or removes records outside an
// import moves it), and the same three lists as it left them (length and last record).
// Anything else makes a new index from the lists.

#include <cstdint>
#include <memory>

#include "import/RecordAdder.h"
#include "model/Records.h"

namespace skein {

class KeptRecordIndex {
 public:
  // The index for `project` at `generation`: the kept one when it still fits, else a new one
  // (stored in `kept`).
  static RecordAdder& For(std::shared_ptr<KeptRecordIndex>& kept, const std::shared_ptr<DataSetClass>& project,
                          uint64_t generation);

  // After a command's import: the lists as the index now follows them, at `generation`.
  void Seal(uint64_t generation);

  explicit KeptRecordIndex(const std::shared_ptr<DataSetClass>& project);

 private:
  struct ListMark {
    size_t size = 0;
    const void* last = nullptr;
    bool operator==(const ListMark&) const = default;
  };
  struct Marks {
    ListMark messages, soundings, loneTos;
    bool operator==(const Marks&) const = default;
  };
  static Marks MarksOf(const DataSetClass& project);
  bool Fits(const std::shared_ptr<DataSetClass>& project, uint64_t generation) const;

  std::weak_ptr<DataSetClass> project_;
  RecordAdder adder_;
  bool sealed_ = false;
  uint64_t generation_ = 0;
  Marks marks_;
};

}  // namespace skein
