#include "runtime/loop_progress.h"

#include <utility>

namespace fill {

LoopProgress::LoopProgress(const DataFile& data, std::string loop) : data_(data), loop_(std::move(loop)) {}

void LoopProgress::BeginTurn(int table)
{
    if (turned_ && data_.CurrentDataLine() == turn_line_)
        throw StalledLoop(data_.Name(), turn_line_, loop_, turn_table_);
    turned_ = true;
    turn_line_ = data_.CurrentDataLine();
    turn_table_ = table;
}

} // namespace fill
