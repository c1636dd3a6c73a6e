#pragma once

// The program's message classes against the simulated module's own codec, without the
// transport: the module decodes every request the classes pack, and the classes decode
// every answer the module sends, with no warning on either side.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sim/SimulatedModule.h"
#include "tests/support/MessageTestSupport.h"

class SimCrossCheck : public ::testing::Test {
protected:
    // Packs the request, has the module's decoder read it and the module answer it on the
    // service's file, and decodes every frame of the answer.
    std::vector<TRCPointer<Message>> Exchange(const std::string& text)
    {
        SCOPED_TRACE(text);
        StatusCapture status;
        std::vector<TRCPointer<Message>> answers;
        TRCPointer<Message> request = Build(text);
        EXPECT_FALSE(request.IsNull());
        if (request.IsNull())
            return answers;
        lastTransactionId = request.Get()->Message::GetTransactionId();

        const sim::Bytes bytes = PackedBytes(*request.Get());
        sim::DecodeError error = sim::DecodeError::None;
        const std::optional<sim::QmiMessage> decoded = sim::Decode(bytes, &error);
        EXPECT_TRUE(decoded.has_value()) << sim::DecodeErrorName(error) << ": " << sim::HexString(bytes);
        if (decoded) {
            EXPECT_EQ(decoded->controlFlags, sim::kRequest);
            EXPECT_EQ(decoded->transactionId, lastTransactionId);
            EXPECT_EQ(decoded->messageId, request.Get()->GetMessageType());
        }

        const uint8_t service = request.Get()->GetServiceType();
        std::vector<sim::Outgoing> out;
        EXPECT_TRUE(module.Receive(service, 1, bytes, out));
        for (const sim::Outgoing& frame : out) {
            EXPECT_EQ(frame.service, service);
            TRCPointer<Message> answer = ReceiveOn(frame.service, frame.bytes);
            EXPECT_FALSE(answer.IsNull()) << sim::HexString(frame.bytes);
            if (answer.IsNull())
                continue;
            const Message& m = *answer.Get();
            answered.insert(MakeMsgUID(m.GetServiceType(), m.GetControlType(), m.GetMessageType()));
            answers.push_back(answer);
        }
        EXPECT_TRUE(status.texts.empty()) << status.texts.front();
        return answers;
    }

    // The one answer of a request: a response with the given error code (0: success).
    template <class T>
    TRCPointer<Message> Answer(const std::string& text, uint16_t errorCode = 0)
    {
        std::vector<TRCPointer<Message>> answers = Exchange(text);
        if (answers.empty()) {
            ADD_FAILURE() << "no answer to " << text;
            return TRCPointer<Message>();
        }
        const T& response = As<T>(answers.front());
        EXPECT_TRUE(response.IsResultCodePresent());
        EXPECT_EQ(response.GetErrorCode(), errorCode) << text;
        EXPECT_EQ(response.GetResultCode(), errorCode == 0 ? 0 : 1) << text;
        return answers.front();
    }

    sim::SimulatedModule module;
    std::set<MsgUID> answered;
    uint16_t lastTransactionId = 0;
};
