#pragma once
// An X server for a test binary whose window runs on Qt's X platform: an Xvfb of its own
// where the program is installed (on a display it picks, stopped when the run ends), else
// the display that DISPLAY names; with neither the tests skip. And plain X clients, for the
// tests to play other programs with.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "gui/platform/XClientBasics.h"

extern char** environ;

namespace skein::test {

class XServer : public ::testing::Environment {
 public:
  ~XServer() override { Stop(); }
  // Stopped after the application object has gone, whose environment is registered later.
  void TearDown() override { Stop(); }

  // The display to connect to; empty when there is none.
  const std::string& Display() const { return display_; }

  void Start() {
    if (StartXvfb()) return;
    const char* display = std::getenv("DISPLAY");
    if (display && *display && CanConnect(display)) display_ = display;
  }

 private:
  static bool CanConnect(const std::string& display) {
    const XOwned<xcb_connection_t> c(xcb_connect(display.c_str(), nullptr));
    return !xcb_connection_has_error(c.get());
  }

  bool StartXvfb() {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 3);  // where it writes its display
    std::vector<std::string> args = {"Xvfb",    "-displayfd", "3", "-nolisten", "tcp", "-noreset",
                                     "-screen", "0",          "1920x1080x24"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
      close(pipeFds[0]);
      return false;
    }
    xvfb_ = pid;
    const std::string number = ReadLine(pipeFds[0]);
    close(pipeFds[0]);
    if (number.empty() || !CanConnect(":" + number)) {
      Stop();
      return false;
    }
    display_ = ":" + number;
    return true;
  }

  // The display's number, once the server listens; empty if it never says within 30 s.
  static std::string ReadLine(int fd) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::string line;
    while (line.empty() || line.back() != '\n') {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      pollfd p{fd, POLLIN, 0};
      if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
      char buffer[16];
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n <= 0) return {};
      line.append(buffer, static_cast<size_t>(n));
    }
    line.pop_back();
    return line;
  }

  void Stop() {
    if (xvfb_ <= 0) return;
    kill(xvfb_, SIGTERM);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (waitpid(xvfb_, nullptr, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > end) {
        kill(xvfb_, SIGKILL);
        waitpid(xvfb_, nullptr, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    xvfb_ = 0;
    display_.clear();
  }

  std::string display_;
  pid_t xvfb_ = 0;
};

// Started on first use, before the application object, which connects to it.
inline const XServer& TestXServer() {
  // GoogleTest owns the environments it is given.
  static XServer* server = [] {
    auto* s = new XServer;
    ::testing::AddGlobalTestEnvironment(s);
    s->Start();
    return s;
  }();
  return *server;
}

// Another program on the display, with a window of its own. It reads nothing that it is
// sent until the test looks, as a program that hangs would.
class XClient {
 public:
  explicit XClient(const std::string& display) : c_(xcb_connect(display.c_str(), nullptr)) {
    if (!Connected()) return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c())).data;
    window_ = xcb_generate_id(c());
    xcb_create_window(c(), XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    clipboard_ = Atom("CLIPBOARD");
  }
  ~XClient() { Quit(); }

  bool Connected() const { return c_ && !xcb_connection_has_error(c_.get()); }
  xcb_window_t Window() const { return window_; }

  xcb_atom_t Atom(const char* name) {
    const XOwned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c(), xcb_intern_atom(c(), 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  }

  // Returns once the server has done everything asked before.
  void Sync() {
    const XOwned<xcb_get_input_focus_reply_t> reply(xcb_get_input_focus_reply(c(), xcb_get_input_focus(c()), nullptr));
  }

  // Sent at once, not waited for.
  void SetClipboardOwner(xcb_window_t owner) {
    xcb_set_selection_owner(c(), owner, clipboard_, XCB_CURRENT_TIME);
    xcb_flush(c());
  }
  void TakeClipboard() { SetClipboardOwner(window_); }
  // Takes the selection that a middle click pastes, as a program does where text is selected.
  void TakeSelection() {
    xcb_set_selection_owner(c(), window_, XCB_ATOM_PRIMARY, XCB_CURRENT_TIME);
    xcb_flush(c());
  }
  void DestroyWindow() {
    xcb_destroy_window(c(), window_);
    xcb_flush(c());
  }

  xcb_window_t ClipboardOwner() { return Owner(clipboard_); }
  xcb_window_t SelectionOwner() { return Owner(XCB_ATOM_PRIMARY); }

  // Writes `value` to a property of `window`, whose owner is told after all it was told before.
  void Mark(xcb_window_t window, xcb_atom_t property, uint32_t value) {
    xcb_change_property(c(), XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_CARDINAL, 32, 1, &value);
    xcb_flush(c());
  }

  // Whether anyone asked it for the clipboard's or the selection's content (or formats) so far.
  bool WasAsked() {
    if (!Connected()) return asked_;
    Sync();
    while (const XOwned<xcb_generic_event_t> event{xcb_poll_for_event(c())}) Saw(*event);
    return asked_;
  }

  // The server's time now, from the notice of a change to a property of its own window.
  xcb_timestamp_t Now() {
    if (!watchesOwnWindow_) {
      const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
      xcb_change_window_attributes(c(), window_, XCB_CW_EVENT_MASK, &mask);
      watchesOwnWindow_ = true;
    }
    const xcb_atom_t clock = Atom("SKEINMAP_TEST_NOW");
    xcb_change_property(c(), XCB_PROP_MODE_REPLACE, window_, clock, XCB_ATOM_CARDINAL, 32, 0, nullptr);
    xcb_flush(c());
    while (const XOwned<xcb_generic_event_t> event{xcb_wait_for_event(c())}) {
      const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(*event);
      if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && notify.window == window_ && notify.atom == clock)
        return notify.time;
      Saw(*event);
    }
    return XCB_CURRENT_TIME;  // the connection broke
  }

  // The mouse moves to (x, y) of the screen and, when `click`, clicks there: the server makes
  // the input itself (its test extension), stamped with its own time, as it does the mouse's.
  // False when the server has no such extension.
  bool MoveMouse(int16_t x, int16_t y, bool click) {
    if (!HasTestExtension()) return false;
    FakeInput(XCB_MOTION_NOTIFY, 0, x, y);
    if (click) {
      FakeInput(XCB_BUTTON_PRESS, 1, 0, 0);
      FakeInput(XCB_BUTTON_RELEASE, 1, 0, 0);
    }
    xcb_flush(c());
    return true;
  }

  // Presses or releases the mouse's `button` where the pointer is, made as MoveMouse makes its
  // input.
  bool Button(uint8_t button, bool press) {
    if (!HasTestExtension()) return false;
    FakeInput(press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, button, 0, 0);
    xcb_flush(c());
    return true;
  }

  // The left button pressed at (x0, y0) of the screen, the mouse moved with it held to (x1, y1)
  // and let go there, by the server's test extension. False when the server has none.
  bool Drag(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    if (!MoveMouse(x0, y0, false)) return false;
    FakeInput(XCB_BUTTON_PRESS, 1, 0, 0);
    FakeInput(XCB_MOTION_NOTIFY, 0, static_cast<int16_t>((x0 + x1) / 2), static_cast<int16_t>((y0 + y1) / 2));
    FakeInput(XCB_MOTION_NOTIFY, 0, x1, y1);
    FakeInput(XCB_BUTTON_RELEASE, 1, 0, 0);
    xcb_flush(c());
    return true;
  }

  // Sends `window`'s owner a press and release of the key that gives `keysym`, made at `time`,
  // as the server would send a key that the user pressed, with the modifiers of `state`.
  void PressKey(xcb_window_t window, xcb_keysym_t keysym, xcb_timestamp_t time, uint16_t state = 0) {
    xcb_key_press_event_t key{};
    key.state = state;
    key.detail = KeyCode(keysym);
    key.time = time;
    key.root = xcb_setup_roots_iterator(xcb_get_setup(c())).data->root;
    key.event = window;
    key.same_screen = 1;
    for (const uint8_t type : {uint8_t{XCB_KEY_PRESS}, uint8_t{XCB_KEY_RELEASE}}) {
      key.response_type = type;
      // No mask: it goes to the client that made the window.
      xcb_send_event(c(), 0, window, 0, reinterpret_cast<const char*>(&key));
    }
    xcb_flush(c());
  }

  // Asks `window`'s owner to close it, as a window manager does when the user clicks the
  // window's close button.
  void CloseWindow(xcb_window_t window) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom("WM_PROTOCOLS");
    message.data.data32[0] = Atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c(), 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(c());
  }

  // Sends `window`'s owner a press or release of the mouse's `button` at (x, y) of the window,
  // (rootX, rootY) of the screen, stamped `time`. A program that clicks in another's window
  // gives it X's "current time" (0), as xdotool's click --window does.
  void SendButton(xcb_window_t window, uint8_t button, bool press, int16_t x, int16_t y, int16_t rootX,
                  int16_t rootY, xcb_timestamp_t time = XCB_CURRENT_TIME) {
    xcb_button_press_event_t event{};
    event.response_type = press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE;
    event.detail = button;
    event.time = time;
    event.root = xcb_setup_roots_iterator(xcb_get_setup(c())).data->root;
    event.event = window;
    event.root_x = rootX;
    event.root_y = rootY;
    event.event_x = x;
    event.event_y = y;
    // The buttons held before this one, as the server gives them.
    event.state = press ? 0 : static_cast<uint16_t>(XCB_BUTTON_MASK_1 << (button - 1));
    event.same_screen = 1;
    // No mask: it goes to the client that made the window.
    xcb_send_event(c(), 0, window, 0, reinterpret_cast<const char*>(&event));
    xcb_flush(c());
  }

  // The program ends, and what it owned with it.
  void Quit() {
    WasAsked();
    c_.reset();
  }

 private:
  xcb_connection_t* c() const { return c_.get(); }

  xcb_window_t Owner(xcb_atom_t selection) {
    const XOwned<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(c(), xcb_get_selection_owner(c(), selection), nullptr));
    return reply ? reply->owner : XCB_NONE;
  }

  static xcb_extension_t& TestExtension() {
    static xcb_extension_t xtest{"XTEST", 0};  // xcb notes the extension's number in it
    return xtest;
  }
  bool HasTestExtension() {
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c(), &TestExtension());
    return extension && extension->present;
  }

  // The test extension's FakeInput request, as its protocol lays it out; made now.
  void FakeInput(uint8_t type, uint8_t detail, int16_t x, int16_t y) {
    struct Request {
      uint8_t major = 0;  // the header, which xcb fills in
      uint8_t minor = 0;
      uint16_t length = 0;
      uint8_t type;
      uint8_t detail;  // the button; 0 for an absolute move
      uint8_t pad0[2] = {};
      uint32_t time = XCB_CURRENT_TIME;
      xcb_window_t root;
      uint8_t pad1[8] = {};
      int16_t x;
      int16_t y;
      uint8_t pad2[7] = {};
      uint8_t device = 0;
    };
    static_assert(sizeof(Request) == 36);
    Request request{.type = type, .detail = detail, .root = xcb_setup_roots_iterator(xcb_get_setup(c())).data->root,
                    .x = x, .y = y};
    const xcb_protocol_request_t kind{1, &TestExtension(), 2 /* FakeInput */, 1 /* no reply */};
    iovec parts[3] = {{}, {}, {&request, sizeof request}};  // xcb uses the two before the request
    xcb_send_request(c(), 0, parts + 2, &kind);
  }

  void Saw(const xcb_generic_event_t& event) {
    asked_ = asked_ || (event.response_type & 0x7f) == XCB_SELECTION_REQUEST;
  }

  // The first key code that gives `keysym` without modifiers, 0 when none does.
  xcb_keycode_t KeyCode(xcb_keysym_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(c());
    const auto count = static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    const XOwned<xcb_get_keyboard_mapping_reply_t> map(xcb_get_keyboard_mapping_reply(
        c(), xcb_get_keyboard_mapping(c(), setup->min_keycode, count), nullptr));
    if (!map || map->keysyms_per_keycode == 0) return 0;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(map.get());
    for (int i = 0; i < count; ++i)
      if (keysyms[i * map->keysyms_per_keycode] == keysym) return static_cast<xcb_keycode_t>(setup->min_keycode + i);
    return 0;
  }

  XOwned<xcb_connection_t> c_;
  xcb_window_t window_ = XCB_NONE;
  xcb_atom_t clipboard_ = XCB_ATOM_NONE;
  bool asked_ = false;
  bool watchesOwnWindow_ = false;
};

}  // namespace skein::test
