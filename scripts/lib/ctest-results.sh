# What a ctest run's output or log (--output-log) says about the tests that failed.

# The failed attempts, in the order ctest reports them: "NUMBER NAME" a line, for each line
# such as "12/40 Test #12: Suite.Name ......***Failed  1.20 sec" (also ***Timeout and
# ***Exception) on standard input.
somnavel_ctest_failed_attempts() {
    sed -nE 's/^.*Test +#([0-9]+): ([^ ]+) .*\*\*\*(Failed|Timeout|Exception).*$/\1 \2/p'
}

# The tests that failed at the end of the run (all their attempts), one name a line, from the
# list under "The following tests FAILED:" on standard input.
somnavel_ctest_failed_at_end() {
    sed -n '/^The following tests FAILED:/,/^$/p' |
        sed -nE 's/^[[:space:]]+[0-9]+ - (.*)$/\1/p'
}
