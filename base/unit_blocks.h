// Transfers of several whole records of a direct-access unit (units.h) in
// one system call, for the block transfers of the database files.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tendra {

// `nbytes`, a multiple of the record length, of `data` from record `rec` on;
// the file holds the same bytes as after record-by-record transfers. Reading
// needs every record whole in the file. I/O status, 0 on success.
int unit_write_records(int unit, std::int64_t rec, const void* data, std::size_t nbytes);
int unit_read_records(int unit, std::int64_t rec, void* data, std::size_t nbytes);

}  // namespace tendra
