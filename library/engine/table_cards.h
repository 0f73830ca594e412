#pragma once
// Handler of the table and section-view cards ("@LTB0" to "@XTB2", "@CSV "):
// settings of the output writers that the engine takes without check or echo.
namespace qx {

void inp86();  // codes 86 to 91, 97 and 98

}  // namespace qx
