#pragma once

// The last five echo results of one address (1 answered, 0 not), oldest first out. The caller makes room
// before it adds a sixth.
class TFifo
{
public:
    static constexpr int Capacity = 5;

    void Enqueue(int elem);
    int Dequeue();
    bool Empty() const { return n == 0; }
    bool Full() const { return n == Capacity; }
    int GetNumberOfElements() const { return n; }
    // The mean of the values held; -1 when there are none.
    double GetAverage() const;

private:
    int info[Capacity] = {};
    int Ain = 0;
    int Aout = 0;
    int n = 0;
};
