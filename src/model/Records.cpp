/*
 * Creates an empty project with last network number -1 and the default diagram size.
 */
#include "model/Records.h"

namespace skein {

std::shared_ptr<DataSetClass> MakeNewDataSet() {
  auto project = std::make_shared<DataSetClass>();
  project->lastNetworkNumber = -1;
  project->width = kDefaultDiagramWidth;
  project->height = kDefaultDiagramHeight;
  return project;
}

}  // namespace skein
