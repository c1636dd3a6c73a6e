/*
 * Puts a data source's text on the Qt clipboard and renders it only when it is read.
 * DelayRenderFileData records which formats the source offers, and SetClipboard wraps the source
 * in a DelayedMime that owns it. The clipboard then owns that DelayedMime, so the source lives
 * until other clipboard data replaces it. On a paste, retrieveData asks OnRenderFileData to write
 * CF_TEXT into a memory file and decodes the bytes up to the first zero byte as UTF-8. Without a
 * GUI application or clipboard, SetClipboard deletes the source at once.
 */
#include "platform/ui/OleDataSource.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstring>
#include <memory>

namespace {

// The clipboard's view of a data source: asks it for the text only when it is pasted.
class DelayedMime : public QMimeData {
public:
    // Takes ownership of `source`, which must have been created with new.
    explicit DelayedMime(COleDataSource* source) : source_(source) {}

    QStringList formats() const override {
        // Offers text/plain only while CF_TEXT is among the announced formats, so a source that
        // announced nothing shows as empty data.
        return source_->Formats().count(CF_TEXT) ? QStringList{QStringLiteral("text/plain")} : QStringList{};
    }
    bool hasFormat(const QString& mime) const override { return formats().contains(mime); }

protected:
    QVariant retrieveData(const QString& mime, QMetaType) const override {
        // Any other MIME type, or a source without CF_TEXT, gives an empty QVariant.
        if (mime != QLatin1String("text/plain") || !source_->Formats().count(CF_TEXT)) return QVariant();
        FORMATETC format{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM};
        CMemFile file;
        // A render that returns FALSE gives an empty QVariant rather than an empty string.
        if (!source_->OnRenderFileData(&format, &file)) return QVariant();
        const std::vector<BYTE>& data = file.Data();
        // The length stops at the first zero byte, or at the end of the data when there is none:
        // the bytes "ab\0cd" give "ab".
        std::size_t length = 0;
        while (length < data.size() && data[length] != 0) ++length;
        return QString::fromUtf8(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(length));
    }

private:
    std::unique_ptr<COleDataSource> source_;
};

}  // namespace

// The FORMATETC argument is ignored, and announcing the same format twice leaves a single entry in
// the set.
void COleDataSource::DelayRenderFileData(CLIPFORMAT format, LPFORMATETC) {
    formats_.insert(format);
}

// After this call the caller must not touch the pointer again: either the clipboard's mime data
// owns it or it has been deleted here.
void COleDataSource::SetClipboard() {
    if (QGuiApplication* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()); app && app->clipboard())
        app->clipboard()->setMimeData(new DelayedMime(this));
    else
        delete this;
}

// The base class renders nothing, so only a subclass that overrides this produces pasted text.
BOOL COleDataSource::OnRenderFileData(LPFORMATETC, CFile*) {
    return FALSE;
}
