#pragma once
// What the tests' plain X clients share, without the test framework, so that a program of
// its own can use it too: ownership of what xcb hands over, and a selection owner's answer.

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace skein::test {

// What xcb hands over is freed with free; a connection is closed with xcb_disconnect.
struct XFree {
  void operator()(void* p) const { std::free(p); }
  void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
template <typename T>
using XOwned = std::unique_ptr<T, XFree>;

// Tells the program that asked for a selection's content in `request` that it is in
// `property` of its window (XCB_ATOM_NONE: refused), as a selection's owner answers.
inline void AnswerSelectionRequest(xcb_connection_t* c, const xcb_selection_request_event_t& request,
                                   xcb_atom_t property) {
  xcb_selection_notify_event_t notify{};
  notify.response_type = XCB_SELECTION_NOTIFY;
  notify.time = request.time;
  notify.requestor = request.requestor;
  notify.selection = request.selection;
  notify.target = request.target;
  notify.property = property;
  xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
  xcb_flush(c);
}

}  // namespace skein::test
