// The order of a hand-over between threads that ThreadSanitizer cannot see for itself.
//
// A message passed from one thread to another through a queue of a library that is not
// built for ThreadSanitizer (Qt's posted events) is ordered by that library's own locks,
// which ThreadSanitizer does not see, so everything the sender wrote before the post looks
// unordered with the receiver's reads. The sender calls HandOver(key) just before it lets
// the message go, and the receiver TakeOver(key) before it reads the message, with the
// same key (the message's own address); TakeOver of a key never handed over is nothing.
// Outside a ThreadSanitizer build both are nothing.
#pragma once

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TALLINOR_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__) && !defined(TALLINOR_THREAD_SANITIZER)
#define TALLINOR_THREAD_SANITIZER 1
#endif

#ifdef TALLINOR_THREAD_SANITIZER
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
#endif

namespace platform {

inline void HandOver([[maybe_unused]] const void* key) {
#ifdef TALLINOR_THREAD_SANITIZER
    __tsan_release(const_cast<void*>(key));
#endif
}

inline void TakeOver([[maybe_unused]] const void* key) {
#ifdef TALLINOR_THREAD_SANITIZER
    __tsan_acquire(const_cast<void*>(key));
#endif
}

}  // namespace platform
