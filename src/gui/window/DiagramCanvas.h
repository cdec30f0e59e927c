#pragma once
// The diagram on screen and on the clipboard: the paint of Canvas1 from the core's
// drawing, and the picture that Edit > "Copy Image" cuts.

#include <QImage>
#include <functional>

class QPainter;

namespace skein {

struct WindowState;
struct DiagramCopyBox;
class CanvasView;
class DrawingSurface;

// Canvas1's paint draws the selected network shifted by its view offsets (a large one on
// a thread of its own, see DiagramRenderer), and the canvas repaints whenever the core
// asks Canvas1 to refresh.
void ConnectDiagramCanvas(WindowState& state, CanvasView& canvas);

// Draws the selected network into the painter (canvas coordinates); nothing without one.
void PaintDiagram(WindowState& state, QPainter& painter, const QRectF& visible);

// Draws the copy box into a picture of its own: `draw` draws the network at diagram
// coordinates into a surface covering the diagram area (areaWidth by areaHeight); the
// picture shows the area's part of the box, the rest background. Throws when the system
// gives no memory for it. Touches nothing of the window: it may run on any thread.
QImage DrawCopyBox(const DiagramCopyBox& box, double areaWidth, double areaHeight,
                   const std::function<void(DrawingSurface&)>& draw);

// The selected network's copy box, drawn afresh on the calling thread (lineCoordinates
// rebuilt); a null image when there is nothing to copy.
QImage DiagramCopyImage(WindowState& state);

// Tests: the next `count` pictures of a copy box get no memory.
void FailCopyImagesForTests(int count);

}  // namespace skein
