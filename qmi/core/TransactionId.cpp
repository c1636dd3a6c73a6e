/*
 * Hands out request transaction ids from a single counter behind a mutex; the init and delete
 * functions are empty because the lock lives for the whole process.
 */
#include "qmi/core/TransactionId.h"

#include <mutex>

namespace {

std::mutex transactionIdLock;  // constant-initialised: usable during static initialisation
uint16_t transactionIdCounter = 0;

}  // namespace

void InitTransactionIdLock() {}

void DeleteTransactionIdLock() {}

uint16_t GetNextTransactionId()
{
    std::lock_guard<std::mutex> guard(transactionIdLock);
    ++transactionIdCounter;
    // After 65535 the increment wraps to 0, which is skipped, so the next id handed out is 1.
    if (transactionIdCounter == 0)
        transactionIdCounter = 1;
    return transactionIdCounter;
}
