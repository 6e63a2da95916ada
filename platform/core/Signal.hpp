#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace bq {

/// An event with subscribers (`Engine::sceneLoaded`, or a component's own).
/// Handlers run in the order they subscribed; one may unsubscribe while being raised.
template <class... Args> class Signal {
public:
    using Handler = std::function<void(Args...)>;

    int subscribe(Handler h) {
        handlers_.push_back({next_, std::move(h)});
        return next_++;
    }
    void unsubscribe(int id) {
        for (auto& e : handlers_)
            if (e.id == id) e.handler = nullptr;
    }
    void clear() {
        if (raising_ == 0)
            handlers_.clear();
        else
            for (auto& e : handlers_)
                e.handler = nullptr;
    }
    [[nodiscard]] std::size_t size() const {
        std::size_t n = 0;
        for (const auto& e : handlers_)
            n += e.handler ? 1 : 0;
        return n;
    }

    void raise(Args... args) {
        const std::size_t n = handlers_.size();
        ++raising_;
        for (std::size_t i = 0; i < n; ++i) {
            auto h = handlers_[i].handler; // a copy: the handler may unsubscribe or add others
            if (h) h(args...);
        }
        // Only the outermost raise compacts: a nested one would shift the entries under it.
        if (--raising_ == 0) std::erase_if(handlers_, [](const Entry& e) { return !e.handler; });
    }

private:
    struct Entry {
        int id;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    int next_ = 1;
    int raising_ = 0;
};

} // namespace bq
