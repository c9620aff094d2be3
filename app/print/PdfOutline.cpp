#include "PdfOutline.h"

#include <QCryptographicHash>
#include <QFile>

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <stdexcept>
#include <vector>

namespace notivar::print {

namespace {

// The end of qpdf's output: into the device a block at a time, as qpdf
// hands over a token or a line per call.
class DevicePipeline : public Pipeline {
public:
    explicit DevicePipeline(QIODevice& device)
        : Pipeline("notivar PDF", nullptr), m_device(device) {
        m_buffer.reserve(kBlock);
    }
    void write(unsigned char const* data, size_t len) override {
        m_buffer.append(reinterpret_cast<const char*>(data), qsizetype(len));
        if (m_buffer.size() >= kBlock)
            flush();
    }
    void finish() override { flush(); }
    void flush() {
        if (m_buffer.isEmpty())
            return;
        if (m_device.write(m_buffer) != m_buffer.size()) {
            m_failed = true;
            throw std::runtime_error(m_device.errorString().toStdString());
        }
        m_buffer.resize(0);
    }
    bool failed() const { return m_failed; }

private:
    static constexpr qsizetype kBlock = 1 << 16;
    QIODevice& m_device;
    QByteArray m_buffer;
    bool m_failed = false;
};

// Qt embeds a subset of each font's glyphs but names it as the whole font;
// a subset's name begins with a tag of six capitals and "+", which tells
// readers (and pdffonts) that the font in the file is not the whole font.
void tagFontSubsets(QPDF& pdf) {
    for (QPDFObjectHandle font : pdf.getAllObjects()) {
        if (!font.isDictionary() || !font.getKey("/Type").isNameAndEquals("/Font") ||
            !font.getKey("/Subtype").isNameAndEquals("/Type0"))
            continue;
        QPDFObjectHandle descendants = font.getKey("/DescendantFonts");
        if (!descendants.isArray() || descendants.getArrayNItems() != 1)
            continue;
        QPDFObjectHandle cid = descendants.getArrayItem(0);
        QPDFObjectHandle descriptor = cid.getKey("/FontDescriptor");
        QPDFObjectHandle name = font.getKey("/BaseFont");
        if (!descriptor.isDictionary() || !descriptor.getKey("/FontFile2").isStream() ||
            !name.isName() || name.getName().find('+') != std::string::npos)
            continue;
        // Different for each subset in the file, the same from run to run.
        const QByteArray hash = QCryptographicHash::hash(
            QByteArray::fromStdString(name.getName() + cid.getObjGen().unparse(' ')),
            QCryptographicHash::Md5);
        std::string tagged = "/";
        for (int i = 0; i < 6; ++i)
            tagged += char('A' + quint8(hash[i]) % 26);
        tagged += "+" + name.getName().substr(1);
        QPDFObjectHandle newName = QPDFObjectHandle::newName(tagged);
        font.replaceKey("/BaseFont", newName);
        cid.replaceKey("/BaseFont", newName);
        descriptor.replaceKey("/FontName", newName);
    }
}

} // namespace

bool addPdfOutline(const QString& pagesPath, QIODevice& out, const QList<PrintBookmark>& bookmarks,
                   QString* error) {
    DevicePipeline sink(out);
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.setAttemptRecovery(false);
    try {
        pdf.processFile(QFile::encodeName(pagesPath).constData());
    } catch (const QPDFExc& e) {
        // Qt's writer does not report a failed write: a file it could not
        // finish shows here.
        if (error)
            *error = QStringLiteral("the printed pages are incomplete: %1")
                         .arg(QString::fromStdString(e.getMessageDetail()));
        return false;
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromStdString(e.what());
        return false;
    }
    try {
        const std::vector<QPDFObjectHandle>& pages = pdf.getAllPages();

        QPDFObjectHandle root = pdf.getRoot();
        if (!bookmarks.isEmpty()) {
            QPDFObjectHandle outlines =
                pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Outlines >>"));
            std::vector<QPDFObjectHandle> items;
            items.reserve(size_t(bookmarks.size()));
            for (const PrintBookmark& b : bookmarks) {
                QPDFObjectHandle item = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
                item.replaceKey("/Title",
                                QPDFObjectHandle::newUnicodeString(b.title.toStdString()));
                item.replaceKey("/Parent", outlines);
                if (b.page >= 1 && size_t(b.page) <= pages.size())
                    item.replaceKey(
                        "/Dest", QPDFObjectHandle::newArray(
                                     {pages[size_t(b.page - 1)], QPDFObjectHandle::newName("/XYZ"),
                                      QPDFObjectHandle::newInteger(0),
                                      QPDFObjectHandle::newReal(b.pageHeight - b.top, 1),
                                      QPDFObjectHandle::newNull()}));
                if (!items.empty()) {
                    item.replaceKey("/Prev", items.back());
                    items.back().replaceKey("/Next", item);
                }
                items.push_back(item);
            }
            outlines.replaceKey("/First", items.front());
            outlines.replaceKey("/Last", items.back());
            outlines.replaceKey("/Count", QPDFObjectHandle::newInteger(qint64(items.size())));
            root.replaceKey("/Outlines", outlines);
            root.replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));
        }

        tagFontSubsets(pdf);

        QPDFWriter writer(pdf);
        writer.setOutputPipeline(&sink);
        // The pages' streams as Qt compressed them: nothing is decoded.
        writer.setDecodeLevel(qpdf_dl_none);
        writer.setCompressStreams(false);
        // The objects that are not streams (an outline item, a page) are
        // written compressed, in object streams, unless the file is an
        // archival one (its catalogue has /OutputIntents or /Metadata):
        // PDF/A-1 allows no object streams.
        if (!root.hasKey("/OutputIntents") && !root.hasKey("/Metadata"))
            writer.setObjectStreamMode(qpdf_o_generate);
        writer.write();
        sink.flush();
        if (pdf.anyWarnings())
            throw std::runtime_error(pdf.getWarnings().front().what());
    } catch (const std::exception& e) {
        if (error)
            *error = sink.failed() ? out.errorString() : QString::fromStdString(e.what());
        return false;
    }
    return true;
}

} // namespace notivar::print
