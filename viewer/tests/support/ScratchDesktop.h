// A desktop of the test's own for the life of the object: the XDG folders where xdg-mime looks for the
// applications that open a file type point at a scratch folder, so no application of the machine is found
// (and none is started) unless the test associates one.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>

namespace TestSupport {

class ScratchDesktop {
public:
    ScratchDesktop();
    ~ScratchDesktop();
    ScratchDesktop(const ScratchDesktop&) = delete;
    ScratchDesktop& operator=(const ScratchDesktop&) = delete;

    // Makes an application (that does nothing) the desktop's default for the MIME type.
    void Associate(const QString& mimeType);

private:
    QTemporaryDir dir_;
    QList<QPair<QByteArray, QByteArray>> previous_;   // variable, value ("" when unset)
    QList<QByteArray> wasSet_;
};

} // namespace TestSupport
