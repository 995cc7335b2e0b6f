"""Executes a program with SUJIKKO_EXEC_NS set to the CLOCK_MONOTONIC time of the exec."""
import os
import sys
import time

os.environ["SUJIKKO_EXEC_NS"] = str(time.clock_gettime_ns(time.CLOCK_MONOTONIC))
os.execv(sys.argv[1], sys.argv[1:])
