#pragma once
// The real main window, offscreen, with a small project whose networks are built by
// Update Networks; the "Diagram" page shown, nodes where a test puts them, dialogs
// answered by a script, and helpers that click the canvas and choose from its menu.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "gui/platform/CanvasView.h"
#include "gui/platform/Command.h"
#include "gui/window/AppWindowFixture.h"
#include "gui/window/ContextMenu.h"

namespace skein::test {

class DiagramWindowFixture : public AppWindowFixture {
 protected:
  DiagramWindowFixture() : AppWindowFixture("diagram-window-test") {}

  CanvasView& Canvas() { return *Window().Canvas("Canvas1"); }

  // Messages (to, from) on 7102.5 USB, networks built by Update Networks, the Diagram
  // page shown.
  void MakeProject(const std::vector<std::pair<std::string, std::string>>& messages) {
    for (const auto& [to, from] : messages) {
      auto m = std::make_shared<MessageClass>();
      m->toCallsign = to;
      m->fromCallsign = from;
      m->frequency = 7102.5;
      m->mode = "USB";
      Project().messages.push_back(m);
    }
    Choose("EditUpdateNetworks");
    dialogs_->changesShown.clear();
    RunCommand([&] { State().tabPanelValue = 2; });
    QApplication::processEvents();
  }

  NetworkClass& Shown() { return *Project().networks[static_cast<size_t>(State().PopupMenuNetworks.ListIndex())]; }
  NetworkDiagramNodeClass& NodeOf(const std::string& callsign) {
    NetworkClass& n = Shown();
    for (size_t i = 0; i < n.members.size(); ++i)
      if (n.members[i] == callsign) return *n.nodes[i];
    ADD_FAILURE() << "no member " << callsign;
    static NetworkDiagramNodeClass none;
    return none;
  }

  // Places the nodes at canvas points, the view unshifted, and repaints.
  void Place(const std::vector<std::pair<std::string, QPoint>>& places) {
    RunCommand([&] {
      // As the user scrolls: the bars write the offsets.
      State().ScrollBarHorizontal.SetValue(0);
      State().ScrollBarVertical.SetValue(0);
      for (const auto& [callsign, p] : places) {
        NodeOf(callsign).x = p.x();
        NodeOf(callsign).y = p.y();
      }
    });
    Canvas().repaint();
    QApplication::processEvents();
  }

  // A contextual click on the canvas; see ChooseFromContextMenu.
  bool ContextMenuAt(QPoint at, const std::vector<std::string>& path) { return ChooseFromContextMenu(Canvas(), at, path); }

  void Screenshot(const std::string& name) {
    QApplication::processEvents();
    EXPECT_TRUE(SaveScreenshot(Window(), name));
  }
};

}  // namespace skein::test
