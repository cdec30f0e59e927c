#pragma once
// Another program on the display that takes part in X's drag protocol (XDND): its own
// connection and window, the protocol's atoms by name and its messages. Without the test
// framework: the drag's source runs in a process of its own, built on it too.

#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "gui/platform/XClientBasics.h"

namespace skein::test {

class XDndPeer {
 public:
  XDndPeer(const XDndPeer&) = delete;
  XDndPeer& operator=(const XDndPeer&) = delete;

  bool Connected() const { return c_ && !xcb_connection_has_error(c_.get()); }

 protected:
  // `atoms`, by name, in the order that the peer's names for them index.
  XDndPeer(const std::string& display, std::initializer_list<const char*> atoms)
      : c_(xcb_connect(display.c_str(), nullptr)) {
    if (!Connected()) return;
    for (const char* name : atoms) {
      const XOwned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
          c(), xcb_intern_atom(c(), 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
      atoms_.push_back(reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE});
    }
  }
  ~XDndPeer() = default;

  xcb_connection_t* c() const { return c_.get(); }
  xcb_atom_t A(int name) const { return atoms_[static_cast<size_t>(name)]; }
  const xcb_screen_t& Screen() const { return *xcb_setup_roots_iterator(xcb_get_setup(c())).data; }

  // Returns once the server has done everything asked before.
  void Sync() {
    const XOwned<xcb_get_input_focus_reply_t> reply(xcb_get_input_focus_reply(c(), xcb_get_input_focus(c()), nullptr));
  }

  // A message of the protocol's, of `type`, to the client that made `to`.
  void Send(xcb_window_t to, xcb_atom_t type, std::initializer_list<uint32_t> data) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = to;
    message.type = type;
    std::copy(data.begin(), data.end(), message.data.data32);
    xcb_send_event(c(), 0, to, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(c());
  }

 private:
  XOwned<xcb_connection_t> c_;
  std::vector<xcb_atom_t> atoms_;
};

// For a peer that runs as a program of its own: writes `line` whole to its standard output,
// unbuffered, so the test reads each as it comes.
inline bool Report(std::string line) {
  line += '\n';
  for (size_t done = 0; done < line.size();) {
    const ssize_t n = write(STDOUT_FILENO, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace skein::test
