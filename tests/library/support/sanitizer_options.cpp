// The sanitizer's settings for the library's test programs in a build with
// AddressSanitizer. A test program is linked with the library's core and some
// tests load libQX420.so beside it, as the GUI does: the library's globals
// are then there twice, as meant, and the sanitizer is told not to call that
// a fault.
#include "base/sanitizer.h"

#if QX_ASAN
extern "C" const char* __asan_default_options() { return "detect_odr_violation=0"; }
#endif
