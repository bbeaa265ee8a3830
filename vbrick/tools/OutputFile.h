#pragma once

#include <QByteArray>
#include <QString>

namespace vbrick {

// A file the runner writes a result into, the CSV or the picture. Every write and the close are
// checked, so that a full disk or /dev/full never passes for a written result; a failure throws
// spirit::ReadableError naming the file and the system's reason. Writes are gathered and handed
// to the system in large pieces: a long run's CSV would otherwise cost a system call per row.
class OutputFile {
public:
    // Opens path, emptied, for writing; what names the file in messages ("Die CSV-Datei").
    OutputFile(const QString& path, const QString& what);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(const QByteArray& bytes);
    // Writes the rest through and closes the file. Some file systems tell of a lost write only
    // when the file is closed, so the close counts as a write.
    void close();

private:
    void writeOut();
    [[noreturn]] void fail(int errorNumber);

    QString path_;
    QString what_;
    int descriptor_ = -1;
    QByteArray pending_;
};

}  // namespace vbrick
