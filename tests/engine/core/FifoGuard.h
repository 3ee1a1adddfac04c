// For tests of readers given a FIFO: run the read on a thread and fail, rather
// than hang, when it waits for a writer that never comes.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Makes a FIFO at `path`; true when it is there.
inline bool MakeFifo(const std::string& path)
{
    return ::mkfifo(path.c_str(), 0600) == 0;
}

// Runs `read` and expects it to return within a generous deadline. When it is
// still waiting then, the test fails and the FIFO's other end is opened and
// closed, so that the reader sees the end of the file and the test goes on.
template <class Read>
void ExpectReturnsAtOnce(const std::string& fifo, Read read)
{
    std::future<void> done = std::async(std::launch::async, read);
    if (done.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
        return done.get();
    ADD_FAILURE() << "waited on the FIFO " << fifo;
    while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
}
