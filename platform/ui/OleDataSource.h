// COleDataSource: data put on the clipboard and rendered only when someone pastes it
// (delayed rendering). CF_TEXT data is asked of OnRenderFileData, which writes it into a
// file object; the text ends at its first zero byte. The clipboard owns a data source
// once it is set, and deletes it when other data replaces it.
#pragma once

#include "platform/ui/File.h"
#include "platform/ui/WinUser.h"

#include <set>

using CLIPFORMAT = WORD;
inline constexpr CLIPFORMAT CF_TEXT = 1;
inline constexpr DWORD DVASPECT_CONTENT = 1;
inline constexpr DWORD TYMED_HGLOBAL = 1;
inline constexpr DWORD TYMED_FILE = 2;
inline constexpr DWORD TYMED_ISTREAM = 4;

struct FORMATETC {
    CLIPFORMAT cfFormat;
    void* ptd;
    DWORD dwAspect;
    LONG lindex;
    DWORD tymed;
};
using LPFORMATETC = FORMATETC*;

class COleDataSource {
public:
    COleDataSource() = default;
    virtual ~COleDataSource() = default;
    COleDataSource(const COleDataSource&) = delete;
    COleDataSource& operator=(const COleDataSource&) = delete;

    // Announces data of the format, rendered later by OnRenderFileData.
    void DelayRenderFileData(CLIPFORMAT format, LPFORMATETC formatEtc = nullptr);
    // Puts this data source (created with new) on the clipboard, which owns it from now on.
    void SetClipboard();
    // Writes the data of the format into `file`; TRUE when it did.
    virtual BOOL OnRenderFileData(LPFORMATETC formatEtc, CFile* file);

    const std::set<CLIPFORMAT>& Formats() const { return formats_; }

private:
    std::set<CLIPFORMAT> formats_;
};
