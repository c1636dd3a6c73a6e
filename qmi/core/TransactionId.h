#pragma once

#include <cstdint>

// The process-wide transaction-id counter of the requests. Ids run 1, 2, ..., 65535, 1, ...;
// 0 is never handed out, and the first id of a run is 1. The counter's lock lives as long
// as the process (it is usable before main and after MessageManager has gone), so the two
// lock functions only mark where MessageManager takes and gives up the counter.
void InitTransactionIdLock();
void DeleteTransactionIdLock();

// The next id; callable from any thread; never fails.
uint16_t GetNextTransactionId();
