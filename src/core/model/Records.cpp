/*
 * Makes an empty project with its starting values, and records where each of the project's three
 * record lists keeps its storage and how many records it holds.
 */
#include "core/model/Records.h"

namespace skein {

std::shared_ptr<DataSetClass> MakeNewDataSet() {
  auto project = std::make_shared<DataSetClass>();
  project->lastNetworkNumber = -1;
  project->width = kDefaultDiagramWidth;
  project->height = kDefaultDiagramHeight;
  return project;
}

RecordListsMark MarkOf(const DataSetClass& project) {
  RecordListsMark mark;
  // A list that reallocates gets a new data() address, so its mark changes even when its length
  // does not.
  mark.messages = project.messages.data();
  mark.soundings = project.soundings.data();
  mark.loneTos = project.loneTos.data();
  mark.messageCount = project.messages.size();
  mark.soundingCount = project.soundings.size();
  mark.loneToCount = project.loneTos.size();
  return mark;
}

}  // namespace skein
