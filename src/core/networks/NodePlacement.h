#pragma once
// Where a new diagram node starts, and which number a new network gets.

#include <cstdint>
#include <memory>

#include "core/model/Records.h"

namespace skein {

struct WindowState;

// A random coordinate near the middle of the diagram area, at least 50 pixels inside it.
// The network number is accepted for the callers' sake and has no effect.
int64_t RandomXForNetwork(WindowState& state, int64_t networkNumber);
int64_t RandomYForNetwork(WindowState& state, int64_t networkNumber);

// A fresh node at a random start point: x is drawn before y.
std::shared_ptr<NetworkDiagramNodeClass> MakeRandomNode(WindowState& state, int64_t networkNumber);

// The number for a network made now: one above both lastNetworkNumber and every number in
// use, so that no number is handed out twice even when a damaged file left lastNetworkNumber
// behind. Advances lastNetworkNumber to it.
int64_t TakeNextNetworkNumber(DataSetClass& project);

// TakeNextNetworkNumber for a builder that makes many networks while nothing else touches
// the numbers: after the first number, the one just given is the highest in use, so the
// next follows from lastNetworkNumber without a walk over every network.
class NetworkNumberSource {
 public:
  explicit NetworkNumberSource(DataSetClass& project) : project_(project) {}
  int64_t Take();

 private:
  DataSetClass& project_;
  bool walked_ = false;
};

}  // namespace skein
