#include "diag/ThrowCapture.h"

#include <cxxabi.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <typeinfo>

namespace ov {

namespace {
std::atomic<bool> enabled{false};
std::atomic<uintptr_t> loadBase{0}, codeStart{0}, codeEnd{0};

constexpr int RingSize = 8;
struct TThrowRecord {
    const void* Object;
    const std::type_info* Type;
    TStackTrace Trace;
};
thread_local TThrowRecord ring[RingSize];
thread_local unsigned nextRecord;

// Every throw gets a record, an empty one while capture is off, so that an older record of
// an exception object that lived at the same address is never taken for this one.
[[gnu::noinline]] void RecordThrow(const void* object, const std::type_info* type, uintptr_t throwSite) {
    TThrowRecord& record = ring[nextRecord++ % RingSize];
    record.Object = object;
    record.Type = type;
    record.Trace.Count = 0;
    if (!enabled.load(std::memory_order_acquire)) return;
    const TCodeRange range{loadBase.load(std::memory_order_relaxed),
                           codeStart.load(std::memory_order_relaxed),
                           codeEnd.load(std::memory_order_relaxed)};
    record.Trace.Count = WalkCodeAddresses(throwSite, true, range, record.Trace.Addresses, MaxTraceAddresses);
}

// The thrown object of an exception_ptr. libstdc++ and libc++ both hold exactly a pointer to
// the thrown object (the pointer __cxa_throw receives) in std::exception_ptr.
const void* ThrownObject(const std::exception_ptr& p) {
#if defined(__GLIBCXX__) || defined(_LIBCPP_VERSION)
    static_assert(sizeof(std::exception_ptr) == sizeof(void*));
    const void* object = nullptr;
    std::memcpy(&object, static_cast<const void*>(&p), sizeof object);
    return object;
#else
    return nullptr;
#endif
}

using TCxaThrow = void (*)(void*, std::type_info*, void (*)(void*));

TCxaThrow RuntimeCxaThrow() {
    static const TCxaThrow real = reinterpret_cast<TCxaThrow>(dlsym(RTLD_NEXT, "__cxa_throw"));
    return real;
}
}  // namespace

void EnableThrowCapture(const TCodeRange& range) {
    loadBase.store(range.LoadBase, std::memory_order_relaxed);
    codeStart.store(range.CodeStart, std::memory_order_relaxed);
    codeEnd.store(range.CodeEnd, std::memory_order_relaxed);
    RuntimeCxaThrow();
    WarmUpUnwinder();
    enabled.store(true, std::memory_order_release);
}

void DisableThrowCapture() {
    enabled.store(false, std::memory_order_release);
}

TStackTrace TraceOfCurrentException() {
    const std::exception_ptr current = std::current_exception();
    const void* object = current ? ThrownObject(current) : nullptr;
    if (object == nullptr) return {};
    const std::type_info* type = abi::__cxa_current_exception_type();
    for (int i = 1; i <= RingSize; ++i) {
        const TThrowRecord& record = ring[(nextRecord - i) % RingSize];
        if (record.Object == object) {
            if (type != nullptr && record.Type != nullptr && *record.Type != *type) return {};
            return record.Trace;
        }
    }
    return {};
}

}  // namespace ov

// The runtime's throw entry, interposed; see ThrowCapture.h. Same signature as the
// declaration in <cxxabi.h>.
extern "C" void __cxa_throw(void* object, std::type_info* type, void (*destructor)(void*)) {
    ov::RecordThrow(object, type, reinterpret_cast<uintptr_t>(__builtin_return_address(0)));
    const ov::TCxaThrow real = ov::RuntimeCxaThrow();
    if (real == nullptr) std::abort();  // a static executable without a runtime to pass on to
    real(object, type, destructor);
    __builtin_unreachable();
}
