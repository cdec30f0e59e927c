#include "core/networkview/NetworkMatrix.h"

#include "core/networks/NetworkMatrices.h"
#include "core/platform/NumericCells.h"
#include "core/platform/Text.h"
#include "core/state/WindowState.h"

namespace skein {

bool ListboxNetworkMatrix_CompareRows(const ListBox& list, int64_t row1, int64_t row2, int column, int& result) {
  if (column == 0) return false;
  result = CompareNumericCells(list, row1, row2, column);
  return true;
}

std::vector<MatrixText> MessagesMatrixTexts(const WindowState& state) {
  const int64_t k = state.PopupMenuNetworks.ListIndex();
  if (k < 0 || !state.theDataSet || k >= static_cast<int64_t>(state.theDataSet->networks.size())) return {};
  const auto& network = state.theDataSet->networks[static_cast<size_t>(k)];
  if (!network) return {};
  const auto& members = network->members;
  std::vector<MatrixText> texts{{"TO", 20, 70, false}, {"FROM", 500, 70, false}};
  for (size_t j = 0; j < members.size(); ++j) {
    const double step = static_cast<double>(j);
    texts.push_back({members[j], 20, 200 + 30 * step, false});
    texts.push_back({members[j], 210 + 40 * step, 170, true});
  }
  for (size_t i = 0; i < members.size(); ++i) {
    for (size_t j = 0; j < members.size(); ++j) {
      const int64_t count = ToFromCount(*network, static_cast<int64_t>(i), static_cast<int64_t>(j));
      texts.push_back({IntText(count), 200 + 40 * static_cast<double>(j), 200 + 30 * static_cast<double>(i), false});
    }
  }
  return texts;
}

}  // namespace skein
