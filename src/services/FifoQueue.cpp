#include "services/FifoQueue.h"

void TFifo::Enqueue(int elem)
{
    info[Ain] = elem;
    Ain = (Ain + 1) % Capacity;
    ++n;
}

int TFifo::Dequeue()
{
    const int elem = info[Aout];
    // The slot is emptied, so the average over all slots counts only the values held.
    info[Aout] = 0;
    Aout = (Aout + 1) % Capacity;
    --n;
    return elem;
}

double TFifo::GetAverage() const
{
    if (n == 0)
        return -1;
    int sum = 0;
    for (int value : info)
        sum += value;
    return double(sum) / n;
}
