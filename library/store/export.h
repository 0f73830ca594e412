#pragma once
// Marks a function that libQX420.so exports under its exact name.
// Every argument of an export is passed by pointer; records cross the
// boundary as packed little-endian byte layouts.
#define QX_EXPORT extern "C" __attribute__((visibility("default")))
