// Out of memory midway, a structure stays as it was: each allocation it makes is failed in
// turn, and what it holds afterwards is checked.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/Controls.h"
#include "core/platform/FailingAllocations.h"
#include "core/platform/SlotRehash.h"

namespace skein::test {
namespace {

// A list of four rows whose first and third carry cell tags: the tag table is full, so
// a new row makes it grow.
struct TaggedList {
  std::unique_ptr<ListBox> list = std::make_unique<ListBox>("L", 2);
  std::vector<RowTag> tags;
  TaggedList() {
    for (int i = 0; i < 4; ++i) list->AddRow({"r" + std::to_string(i), std::to_string(i)});
    for (int row : {0, 2}) {
      tags.push_back(std::make_shared<int>(row));
      list->SetCellTag(row, 1, tags.back());
    }
  }
  // The rows as "text:tag" in order, with the tag's row for a tagged cell.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int64_t r = 0; r < list->RowCount(); ++r) {
      const RowTag& tag = list->CellTag(r, 1);
      rows.push_back(std::string(list->Cell(r, 0)) + ":" + (tag ? std::to_string(*std::static_pointer_cast<int>(tag)) : "-"));
    }
    return rows;
  }
};

TEST(OutOfMemory, AListLeftWithoutItsNewRowKeepsEveryRowWithItsCellTags) {
  const std::vector<std::string> before = {"r0:0", "r1:-", "r2:2", "r3:-"};
  for (const bool insert : {false, true}) {
    SCOPED_TRACE(insert ? "insert" : "add");
    const int failures = FailEachAllocationInTurn(
        [] { return std::make_unique<TaggedList>(); },
        [insert](auto& subject) {
          if (insert) {
            subject->list->InsertRow(1, {"new", "9"});
          } else {
            subject->list->AddRow({"new", "9"});
          }
        },
        [&before](auto& subject) {
          EXPECT_EQ(subject->Rows(), before);
          // Sorting moves the tags with their rows; a new tag lands on its row.
          subject->list->SetSortedColumn(0, false);
          subject->list->Sort();
          EXPECT_EQ(subject->Rows(), (std::vector<std::string>{"r3:-", "r2:2", "r1:-", "r0:0"}));
          subject->list->SetCellTag(2, 1, std::make_shared<int>(1));
          EXPECT_EQ(subject->Rows()[2], "r1:1");
        });
    EXPECT_GT(failures, 0);
  }
}

struct Slot {
  uint32_t hash = 0;
  uint32_t idPlusOne = 0;
};

TEST(OutOfMemory, SlotsThatCannotGrowStayAsTheyWere) {
  std::vector<Slot> slots(8);
  for (uint32_t id = 1; id <= 4; ++id) {
    size_t s = (id * 3) & 7;
    while (slots[s].idPlusOne != 0) s = (s + 1) & 7;
    slots[s] = Slot{id * 3, id};
  }
  std::vector<uint32_t> held;
  for (const Slot& slot : slots) held.push_back(slot.idPlusOne);
  {
    FailingAllocation failing(0);
    EXPECT_THROW(RehashSlots(slots, 16), std::bad_alloc);
  }
  std::vector<uint32_t> after;
  for (const Slot& slot : slots) after.push_back(slot.idPlusOne);
  EXPECT_EQ(after, held);
}

}  // namespace
}  // namespace skein::test
