#pragma once
// Handler of the line lists of the crossing-point lists ("$LPR1", "$LPR2";
// bridge-length program only). A group of cards of one tag becomes one work
// stream record: its code and maxln line indexes, the first being the survey
// line of the list. It reads ahead.
namespace qx {

void inp62();

}  // namespace qx
