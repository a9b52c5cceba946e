// CTime: a point in time, read as the local calendar date and clock.
#pragma once

#include <ctime>

class CTime {
public:
    CTime() = default;
    explicit CTime(std::time_t t)
        : m_Time(t)
    {}
    // Seconds since the epoch at the call; the time zone is applied only when a part is read.
    static CTime GetCurrentTime() { return CTime(std::time(nullptr)); }

    // std::tm counts years from 1900 and months from 0, hence the added 1900 and 1.
    int GetYear() const { return Local().tm_year + 1900; }
    int GetMonth() const { return Local().tm_mon + 1; }
    int GetDay() const { return Local().tm_mday; }
    int GetHour() const { return Local().tm_hour; }
    int GetMinute() const { return Local().tm_min; }
    int GetSecond() const { return Local().tm_sec; }
    std::time_t GetTime() const { return m_Time; }

private:
    // Converts with the current local time zone at each call, through the thread-safe localtime_r.
    std::tm Local() const
    {
        std::tm out{};
        localtime_r(&m_Time, &out);
        return out;
    }
    std::time_t m_Time = 0;
};
