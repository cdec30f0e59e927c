#pragma once
// Menu handlers registered by item name, by a window for itself or by the application
// for all windows. A handler takes nothing and returns true when it handled the command.

#include <functional>
#include <string>
#include <unordered_map>

namespace skein {

class MenuHandlers {
 public:
  using Handler = std::function<bool()>;

  // A later registration under the same name replaces the earlier one; an empty
  // handler removes it.
  void Register(const std::string& itemName, Handler handler) {
    if (handler) {
      handlers_[itemName] = std::move(handler);
    } else {
      handlers_.erase(itemName);
    }
  }
  bool Has(const std::string& itemName) const { return handlers_.count(itemName) != 0; }
  // Runs the handler; false when there is none or it did not handle the command.
  bool Run(const std::string& itemName) const {
    const auto it = handlers_.find(itemName);
    return it != handlers_.end() && it->second && it->second();
  }

 private:
  std::unordered_map<std::string, Handler> handlers_;
};

}  // namespace skein
