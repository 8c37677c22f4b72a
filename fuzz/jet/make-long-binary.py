#!/usr/bin/env python3
# make-long-binary.py SOURCE.mdb GOOD.mdb LOOP.mdb
# SOURCE: a Jet 4 file of the project's writer with one table t(id, note) whose note is a memo long enough
# for a long-value page. GOOD: the same with note declared a long binary (OLE) column. LOOP: GOOD with the
# long value's page pointer leading back to its own row.
import struct
import sys

PAGE = 4096
source, good, loop = sys.argv[1:4]
data = bytearray(open(source, 'rb').read())
definition = next(p for p in range(len(data) // PAGE)
                  if data[p * PAGE] == 2 and struct.unpack_from('<H', data, p * PAGE + 45)[0] == 2)
data[definition * PAGE + 63 + 25] = 0x0B          # second column entry: type OLE
open(good, 'wb').write(data)
lval = next(p for p in range(len(data) // PAGE) if data[p * PAGE] == 1 and data[p * PAGE + 4:p * PAGE + 8] == b'LVAL')
row = struct.unpack_from('<H', data, lval * PAGE + 14)[0] & 0x1FFF
struct.pack_into('<I', data, lval * PAGE + row, lval << 8)
open(loop, 'wb').write(data)
