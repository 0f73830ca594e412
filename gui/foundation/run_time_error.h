#pragma once
// The run-time errors of the GUI. A procedure that meets a condition it
// cannot go on with throws a RunTimeError; the procedure that traps it
// answers it or hands it to ReportError. The numbers are those the error
// report and the out-of-memory advice test.
#include <QString>

#include <cstdint>
#include <exception>

namespace qxgui {

struct RunTimeError : std::exception {
  int32_t number = 0;
  QString description;
  // The component that raised the error; the program's own errors carry "QX420".
  QString source = QStringLiteral("QX420");

  RunTimeError(int32_t errorNumber, QString text) : number(errorNumber), description(std::move(text)) {}
  const char* what() const noexcept override { return "QX420V run-time error"; }

  static constexpr int32_t kInvalidCall = 5;
  static constexpr int32_t kOverflow = 6;
  static constexpr int32_t kOutOfMemory = 7;
  static constexpr int32_t kSubscript = 9;
  static constexpr int32_t kOutOfStack = 28;
  static constexpr int32_t kTypeMismatch = 13;
  static constexpr int32_t kFileNotFound = 53;
  static constexpr int32_t kPathFileAccess = 75;

  // The error with its standard description.
  static RunTimeError of(int32_t errorNumber);
  // The error that the exception being handled stands for (bad_alloc is 7).
  // Call only inside a catch block.
  static RunTimeError current();
};

}  // namespace qxgui
