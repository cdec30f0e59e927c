#pragma once
// The diagram on screen and on the clipboard: the paint of Canvas1 from the core's
// drawing, and the picture that Edit > "Copy Image" cuts.

#include <QImage>

class QPainter;

namespace skein {

struct WindowState;
class CanvasView;

// Canvas1's paint draws the selected network shifted by its view offsets (a large one on
// a thread of its own, see DiagramRenderer), and the canvas repaints whenever the core
// asks Canvas1 to refresh.
void ConnectDiagramCanvas(WindowState& state, CanvasView& canvas);

// Draws the selected network into the painter (canvas coordinates); nothing without one.
void PaintDiagram(WindowState& state, QPainter& painter, const QRectF& visible);

// The selected network's copy box, drawn afresh; a null image when there is nothing to copy.
QImage DiagramCopyImage(WindowState& state);

// Edit > "Copy Image": the picture goes to the clipboard; the clipboard keeps its content
// when there is none. True always.
bool _EditCopyImage_Action(WindowState& state);

}  // namespace skein
