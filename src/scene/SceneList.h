#pragma once
// SceneList: one of the scene's ordered lists of objects (points or lines). The list owns its
// objects and keeps them in chunks of memory in the order they were made, so that a pass over
// a list (the painter projects every object of a large scene each frame) reads memory in order,
// and building or emptying a scene of 300,000 objects is a few hundred allocations rather than
// a million. An object never moves: a pointer to it stays valid until it is erased or the list
// is cleared.
//
// Reading it looks like reading a std::vector<std::unique_ptr<T>>: list[i]->X, *list[i],
// list[i].get(), size(), back(), and a range-for over the elements (each a SceneRef, a plain
// pointer with unique_ptr's reading interface). Objects are made only by emplace_back.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace ov {

/// A pointer to an object of a SceneList: what an element of the list reads as.
template <class T>
class SceneRef {
  public:
    SceneRef() = default;
    explicit SceneRef(T* p) : p_(p) {}
    T* get() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    T* operator->() const noexcept { return p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }

  private:
    T* p_ = nullptr;
};

template <class T>
class SceneList {
  public:
    using value_type = SceneRef<T>;
    using const_iterator = typename std::vector<SceneRef<T>>::const_iterator;
    using iterator = const_iterator;
    /// Objects per chunk: chunks of about 64 KB.
    static constexpr size_t kChunk = sizeof(T) >= 4096 ? 16 : 65536 / sizeof(T);

    SceneList() = default;
    SceneList(const SceneList&) = delete;
    SceneList& operator=(const SceneList&) = delete;
    SceneList(SceneList&& o) noexcept
        : chunks_(std::move(o.chunks_)),
          refs_(std::move(o.refs_)),
          free_(std::move(o.free_)),
          used_(std::exchange(o.used_, kChunk)) {}
    SceneList& operator=(SceneList&& o) noexcept {
        if (this != &o) {
            clear();
            chunks_ = std::move(o.chunks_);
            refs_ = std::move(o.refs_);
            free_ = std::move(o.free_);
            used_ = std::exchange(o.used_, kChunk);
        }
        return *this;
    }
    ~SceneList() { clear(); }

    size_t size() const noexcept { return refs_.size(); }
    bool empty() const noexcept { return refs_.empty(); }
    const SceneRef<T>& operator[](size_t i) const { return refs_[i]; }
    const SceneRef<T>& front() const { return refs_.front(); }
    const SceneRef<T>& back() const { return refs_.back(); }
    const_iterator begin() const noexcept { return refs_.begin(); }
    const_iterator end() const noexcept { return refs_.end(); }
    void reserve(size_t n) { refs_.reserve(n); }

    /// Makes an object at the end of the list; it stays where it is made.
    template <class... Args>
    T& emplace_back(Args&&... args) {
        // Room first, so that nothing can fail once the object exists.
        if (refs_.size() == refs_.capacity()) refs_.reserve(std::max<size_t>(16, 2 * refs_.capacity()));
        void* slot = Take();
        T* p = nullptr;
        try {
            p = ::new (slot) T(std::forward<Args>(args)...);
        } catch (...) {
            free_.push_back(slot);
            throw;
        }
        refs_.emplace_back(p);
        return *p;
    }

    /// Erases every object for which pred(object) holds; the others keep their order.
    template <class Pred>
    void erase_if(Pred pred) {
        size_t out = 0;
        for (size_t i = 0; i < refs_.size(); ++i) {
            T* p = refs_[i].get();
            if (pred(static_cast<const T&>(*p))) {
                Release(p);
            } else {
                refs_[out++] = refs_[i];
            }
        }
        refs_.resize(out);
    }
    /// Erases the last object.
    void pop_back() {
        T* p = refs_.back().get();
        refs_.pop_back();
        Release(p);
    }
    /// Erases the object at it.
    void erase(const_iterator it) {
        T* p = it->get();
        refs_.erase(it);
        Release(p);
    }

    /// Erases every object and gives their memory back.
    void clear() noexcept {
        for (const SceneRef<T>& r : refs_) r->~T();
        refs_.clear();
        free_.clear();
        chunks_.clear();
        used_ = kChunk;
    }

  private:
    struct alignas(T) Slot {
        std::byte bytes[sizeof(T)];
    };

    void* Take() {
        if (!free_.empty()) {
            void* p = free_.back();
            free_.pop_back();
            return p;
        }
        if (used_ == kChunk) {
            chunks_.push_back(std::make_unique_for_overwrite<Slot[]>(kChunk));
            used_ = 0;
        }
        return &chunks_.back()[used_++];
    }
    void Release(T* p) noexcept {
        p->~T();
        try {
            free_.push_back(p);
        } catch (...) {  // the slot is not made again, and goes with its chunk
        }
    }

    std::vector<std::unique_ptr<Slot[]>> chunks_;
    std::vector<SceneRef<T>> refs_;  // the list, in order
    std::vector<void*> free_;        // slots of erased objects, made again first
    size_t used_ = kChunk;           // slots taken in the last chunk
};

}  // namespace ov
