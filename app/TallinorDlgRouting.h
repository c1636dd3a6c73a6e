// The main window's routing records and message helpers, shared by its source files.
#pragma once

#include "Src/Mem/Logger.h"
#include "app/TallinorDlg.h"
#include "qmi/core/Message.h"

// One response kind: its handler, the request the error box names and whether a failure
// is shown.
struct TallinorDlg::ResponseRoute {
    MsgUID uid;
    void (TallinorDlg::*handler)(const TRCPointer<Message>&, const ResponseRoute&);
    const char* label;
    bool box;
};

struct TallinorDlg::IndicationRoute {
    MsgUID uid;
    void (TallinorDlg::*handler)(const TRCPointer<Message>&);
};

inline MsgUID KeyOf(const Message& message)
{
    return MakeMsgUID(message.GetServiceType(), message.GetControlType(), message.GetMessageType());
}

template <class T>
TRCPointer<T> TallinorDlg::As(const TRCPointer<Message>& message)
{
    TRCPointer<T> typed = TRCPointerCast<T>(message);
    if (typed.IsNull()) {
        const MsgUID key = message.IsNull() ? 0 : KeyOf(*message.Get());
        Logger::Instance().Log("Dropped message %x: it is not of the class its key names\n", key);
    }
    return typed;
}

template <class T>
TRCPointer<T> TallinorDlg::Succeeded(const TRCPointer<Message>& message, const ResponseRoute& route)
{
    TRCPointer<T> rsp = As<T>(message);
    if (!rsp.IsNull() && rsp.Get()->GetResultCode() != 0) {
        ReportRequestError(route.label, rsp.Get()->GetErrorCode(), route.box);
        return TRCPointer<T>();
    }
    return rsp;
}

// The first route of `uid`, or null.
template <class Route, std::size_t N>
const Route* FindRoute(const Route (&routes)[N], MsgUID uid)
{
    for (const Route& route : routes)
        if (route.uid == uid)
            return &route;
    return nullptr;
}

template <class T>
void TallinorDlg::DropIndication(const TRCPointer<Message>& message)
{
    As<T>(message);
}
