/*
 * Hands the DXF and table requests to the library reached through qx(), with paths as encoded
 * bytes and vectors as raw pointers. The library's return value goes back to the caller unchanged.
 */
#include "foundation/section_view_calls.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>

#include "foundation/library_binding.h"

namespace qxgui {
namespace {

QByteArray pathBytes(const QString& path) { return QFile::encodeName(path); }

// Builds the path from the program's own folder, not the working directory; whether the file
// exists is not checked.
QString besideProgram(const char* name) {
  return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QString::fromLatin1(name));
}

}  // namespace

QString PlanDxfTemplate() { return besideProgram("plan_template.dxf"); }
QString SectionDxfTemplate() { return besideProgram("section_template.dxf"); }

int32_t WriteSectionDxf(const QString& output, const QString& templateFile, const QString& drawingFile) {
  // The named arrays own the bytes and must outlive the call that receives their pointers.
  const QByteArray out = pathBytes(output), from = pathBytes(templateFile), drawing = pathBytes(drawingFile);
  return qx().WRITEFILECSVIEWDXF(out.constData(), from.constData(), drawing.constData(), nullptr);
}

int32_t WritePlanDxf(const QString& output, const QString& templateFile) {
  const QByteArray out = pathBytes(output), from = pathBytes(templateFile);
  return qx().WRITEFILEDXF(out.constData(), from.constData(), nullptr);
}

int32_t GetDxfGeoInfo(int32_t blockLimit, std::vector<double>& widths, std::vector<double>& heights, double& angle) {
  // One element more than the limit, all zero: 10 gives 11, and 0 or less gives one.
  widths.assign(std::size_t(std::max(blockLimit, 0)) + 1, 0.0);
  heights.assign(widths.size(), 0.0);
  return qx().GETDXFGEOINFO(widths.data(), heights.data(), &angle);
}

int32_t WriteTableText(const QString& path, int32_t separator) {
  const QByteArray file = pathBytes(path);
  return qx().WRITEFILETABLETXT(file.constData(), &separator);
}

}  // namespace qxgui
