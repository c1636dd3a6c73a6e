// The ThreadSanitizer build's test programs carry their own options: the suppressions for
// the libraries not built for ThreadSanitizer (tools/tsan-suppressions.txt) apply whenever
// the programs run, when the build lists their tests as well as under ctest or by hand.
// TSAN_OPTIONS, when set, is read after these and wins.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_options() {
    return "halt_on_error=1:second_deadlock_stack=1:suppressions='" TALLINOR_TSAN_SUPPRESSIONS "'";
}
