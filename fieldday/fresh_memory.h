// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Large arrays whose memory the system gives a page at a time as it is first
// written: made at their full size, they hold nothing until the threads that
// fill them write their parts (the first touches then spread over the
// threads), and a room's parts go back to the system while the rest is in
// use. So the merge holds each contact's bytes about once, as the log's text
// goes and the contacts come.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace qx::fd {

// An allocator whose containers leave the elements they add by size (as
// `resize` does) unwritten: the caller writes each before it reads it. For
// the types it takes (an aggregate or a trivial type, with a trivial
// destructor) the storage itself holds the objects.
template <typename T>
class UnwrittenAllocator : public std::allocator<T> {
    static_assert(
        (std::is_aggregate_v<T> ||
         std::is_trivially_default_constructible_v<T>)&&std::is_trivially_destructible_v<T>);

public:
    template <typename U>
    struct rebind {
        using other = UnwrittenAllocator<U>;
    };
    UnwrittenAllocator() = default;
    template <typename U>
    UnwrittenAllocator(const UnwrittenAllocator<U>&) noexcept {}  // NOLINT: as std::allocator

    template <typename U>
    void construct(U*) noexcept {}
    template <typename U, typename... Arguments>
    void construct(U* at, Arguments&&... arguments) {
        ::new (static_cast<void*>(at)) U(std::forward<Arguments>(arguments)...);
    }
};

template <typename T>
using UnwrittenVector = std::vector<T, UnwrittenAllocator<T>>;

// Room for `count` objects, each made in its slot once (from any thread, one
// slot by one thread) and read after; `GiveBack` returns the pages of slots
// that are read no more, and reading them after is an error.
template <typename T>
class ReleasableRoom {
    static_assert(std::is_trivially_destructible_v<T>, "the room never destroys its objects");

public:
    explicit ReleasableRoom(std::size_t count) : bytes_(BytesFor(count)) {
        if (bytes_ == 0) return;
        void* at =
            ::mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (at == MAP_FAILED) throw std::bad_alloc();
        slots_ = static_cast<T*>(at);
    }
    ~ReleasableRoom() {
        if (slots_) ::munmap(slots_, bytes_);
    }
    ReleasableRoom(const ReleasableRoom&) = delete;
    ReleasableRoom& operator=(const ReleasableRoom&) = delete;

    void Make(std::size_t slot, const T& object) {
        ::new (static_cast<void*>(slots_ + slot)) T(object);
    }
    const T& operator[](std::size_t slot) const { return *std::launder(slots_ + slot); }

    // The whole pages of slots [begin, end); a page that holds a slot
    // outside them stays.
    void GiveBack(std::size_t begin, std::size_t end) {
        const std::size_t page = PageSize();
        const std::size_t first = (begin * sizeof(T) + page - 1) / page * page;
        const std::size_t last = end * sizeof(T) / page * page;
        if (first < last)
            ::madvise(reinterpret_cast<char*>(slots_) + first, last - first, MADV_DONTNEED);
    }

private:
    static std::size_t BytesFor(std::size_t count) {
        if (count > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
        return count * sizeof(T);
    }
    static std::size_t PageSize() {
        static const std::size_t size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        return size;
    }

    std::size_t bytes_;
    T* slots_ = nullptr;
};

}  // namespace qx::fd
