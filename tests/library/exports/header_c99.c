/* The interface header read by a C99 compiler: the build fails on any error
   or warning in it, a failed record-size check among them. */
#include "qx420.h"

size_t qx420_c99_record_bytes(void);
size_t qx420_c99_record_bytes(void) { return sizeof(LimitRecord) + sizeof(LiniTpRecord); }
