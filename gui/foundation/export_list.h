#pragma once
// The one list of the library's exports, apart from the binding so that it
// needs nothing but qx420.h: the library's tests walk the same list.
#include "qx420.h"

// Every export of qx420.h, in the header's order, one family a group of
// lines: the GUI binds them all at start, so that a window needs nothing
// here to call any of them. A test reads qx420.h and finds each of its
// declarations in this list and nothing else, so an export added to the
// header without its name here fails the test run.
#define QX_GUI_EXPORTS(X)                                                                                       \
  X(INITDLL250) X(INITDLL) X(TERMDLL) X(GETDLLVERSION) X(GETSTATUS) X(PUTSTATUS) X(QXSETMESSAGEHANDLER)         \
  X(IWF_OPEN) X(IW_CLOSE) X(IWF_WRITE) X(IWF_READ) X(IW_REWIND) X(ERR_MESSAGE)                                  \
  X(READFILEEX) X(READFILE) X(WRITEFILEEX) X(WRITEFILE)                                                         \
  X(FORM10D) X(FORM15D) X(ANGTOQXANG) X(QXANGTOANG)                                                             \
  X(GETCONT) X(PUTCONT)                                                                                         \
  X(GETLINITP) X(PUTLINITP) X(DELLINITP) X(GETLINI) X(PUTLINI) X(DELLINI) X(GETRESOLVEDIP) X(GETRELLINE)        \
  X(GETLIIP) X(PUTLIIP) X(DELLIIP) X(GETRESOLVEDLINE1)                                                          \
  X(GETLIND) X(PUTLIND) X(DELLIND) X(GETLIND1) X(PUTLIND1) X(DELLIND1)                                          \
  X(GETSTALALL) X(PUTSTALALL) X(PUTSTAL) X(DELSTAL) X(PUTFUKUSUSTAL1) X(DELFUKUSUSTAL1) X(GETSTAL)              \
  X(GETFUKUSUSTAL1) X(ISSTAL) X(LENGTH2STATION) X(LENGTH2STATION2)                                              \
  X(LNCHK) X(GETALLLINE) X(GETALLCROSS) X(GETKIND) X(GETALLKIND) X(GETLN) X(GETLN2) X(CALCKOTEN) X(USEBRIG)     \
  X(PUTGENERALINFORMATION) X(GETGENERALINFORMATION) X(DELGENERALINFORMATION)                                    \
  X(PUTGSET) X(GETGSET) X(DELGSET) X(PUTCSET) X(GETCSET) X(DELCSET) X(PUTCMPS) X(GETCMPS) X(DELCMPS)            \
  X(GETGSETELEMENTS) X(GETGSETELEMENT) X(GETGSETELEMENTCROSSES) X(PUTGSETELEMENT)                               \
  X(RENAMELINECROS)                                                                                             \
  X(LOCKVGCG) X(UNLOCKVGCG) X(GETALLVGCG) X(PUTALLVGCG) X(GETVGCGCHANGEFLAG) X(GETVGRDNO) X(GETVGRD) X(PUTVGRD) \
  X(DELVGRD) X(GETVGRD3) X(PUTVGRD3) X(DELVGRD3) X(GETVGRDNOTP) X(GETVGRDTP) X(PUTVGRDTP) X(DELVGRDTP)          \
  X(GETCGRDNO) X(GETCGRD) X(PUTCGRD) X(DELCGRD) X(GETCGRDNOTP) X(PUTCGRDNOTP) X(GETCGRDTP) X(PUTCGRDTP)         \
  X(WRITEFILELST) X(CALCCOORDINATE) X(GETWRITEFILELSTROWS) X(PUTWRITEFILELSTROWS) X(WRITEFILELIST)              \
  X(GETPITCH) X(PUTPITCH) X(WRITEFILELST2) X(CALCHANC)                                                          \
  X(GETLPRT) X(PUTLPRT) X(GETCPRT) X(PUTCPRT) X(GETXPRT) X(PUTXPRT) X(GETLPRTW) X(PUTLPRTW) X(GETXPRTW)         \
  X(PUTXPRTW)                                                                                                   \
  X(WRITEFILELIP) X(POINTLIP) X(POINTLLIP) X(POINT2LIP) X(POINT3LIP)                                            \
  X(GETALLBRIG) X(GETBRIG) X(PUTBRIG) X(DELBRIG) X(COPYBRIGDATA) X(PUTALLBRIG)                                  \
  X(CALCLINECATEGORY) X(PUTLINEDRAWMODE) X(GETLINEDRAWMODE) X(PUTIMAGEVIEWFLAGS) X(GETIMAGEVIEWFLAGS)           \
  X(PUTDXFINFO250) X(GETDXFINFO250) X(PUTDXFINFO) X(GETDXFINFO) X(PUTDXFINFO330) X(PUTDXFFIGINFO)               \
  X(GETDXFFIGINFO) X(PUTDXFTBLINFO) X(GETDXFTBLINFO) X(PUTDXFLAYOUT) X(GETDXFLAYOUT) X(PUTINITDATA)             \
  X(GETCSVIEWPARAM) X(PUTCSVIEWPARAM) X(WRITEFILECSVIEWLIP)                                                     \
  X(WRITEFILECSVIEWDXF) X(WRITEFILEDXF) X(GETDXFGEOINFO) X(WRITEFILETABLETXT) X(WRITEFILELINE)                  \
  X(WRITEFILEKALDOR) X(WRITEFILEBRAMOSBRIDGE)                                                                   \
  X(GETCHAN) X(PUTCHAN) X(DELCHAN)                                                                              \
  X(GETHANC) X(PUTHANC) X(DELHANC) X(GETHANC1) X(PUTHANC1) X(DELHANC1) X(GETHANC2) X(PUTHANC2) X(DELHANC2)      \
  X(GETSKLTLTP) X(PUTSKLTLTP) X(GETSKLTCTP) X(PUTSKLTCTP) X(GETBOXL) X(PUTBOXL) X(GETBOXC) X(PUTBOXC)           \
  X(GETPLANE) X(PUTPLANE) X(DELPLANE) X(PUTPLANEPRINTCON) X(CALCPLANE)                                          \
  X(GETPATTERN) X(PUTPATTERN)                                                                                   \
  X(CLEARPELUXDATA) X(GETPELUXTP) X(PUTPELUXTP) X(DELPELUXTP) X(GETPELUXRESULT) X(WRITEFILEQXA) X(dmspack)
