#pragma once
// Typed notifications between objects that come and go independently (screens listen to
// Game and Content, which outlive them; a screen may also be freed while it is notified).
//
// connect() returns a Connection that disconnects when it is destroyed, so a receiver that
// keeps its Connection as a member can never be called after it died. Either side may be
// destroyed first. Slots connected during an emit are not called by that emit; slots
// disconnected during an emit are not called any more, even by that emit.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tarvenza {

namespace detail {
struct SlotState {
    bool connected = true;
};
}  // namespace detail

class Connection {
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<detail::SlotState> slot) : slot_(std::move(slot)) {}
    Connection(Connection&&) noexcept = default;
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            disconnect();
            slot_ = std::move(other.slot_);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { disconnect(); }

    void disconnect() {
        if (auto slot = slot_.lock()) slot->connected = false;
        slot_.reset();
    }
    bool connected() const {
        const auto slot = slot_.lock();
        return slot && slot->connected;
    }

private:
    std::weak_ptr<detail::SlotState> slot_;
};

template <class... Args>
class Signal {
public:
    using Slot = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal() {
        // A Connection that outlives us, or an emit still running, must see every slot gone.
        for (const auto& slot : *slots_) slot->connected = false;
    }

    [[nodiscard]] Connection connect(Slot fn) {
        auto slot = std::make_shared<Entry>();
        slot->fn = std::move(fn);
        List& list = writable();
        std::erase_if(list, [](const auto& s) { return !s->connected; });
        list.push_back(slot);
        return Connection(slot);
    }

    // Calls every connected slot in the order of connection. It walks a snapshot of the
    // list, so receivers may connect, disconnect or even destroy this signal meanwhile.
    void emit(const Args&... args) const {
        const std::shared_ptr<const List> snapshot = slots_;
        for (const auto& slot : *snapshot) {
            if (slot->connected) slot->fn(args...);
        }
    }

    std::size_t connections() const {
        return static_cast<std::size_t>(std::count_if(slots_->begin(), slots_->end(),
                                                      [](const auto& s) { return s->connected; }));
    }

private:
    struct Entry : detail::SlotState {
        Slot fn;
    };
    using List = std::vector<std::shared_ptr<Entry>>;

    // Copy on write: a list that an emit is walking is never changed under it.
    List& writable() {
        if (slots_.use_count() > 1) slots_ = std::make_shared<List>(*slots_);
        return *slots_;
    }

    std::shared_ptr<List> slots_ = std::make_shared<List>();
};

}  // namespace tarvenza
