# somnavel_on_exit COMMAND: runs COMMAND (a line of shell, read when it runs) when this shell
# ends, on every way out: a normal end, an error under set -e, Ctrl-C, a kill (TERM, HUP). Each
# call adds to the commands given before in the same shell, and the last given runs first. A
# subshell starts with none of them (its parent runs its own). Exits keep their status; a
# signal ends the shell with 128 + its number, as the shell would.
somnavel_on_exit() {
    if [ "${SOMNAVEL_ON_EXIT_SHELL:-}" != "$BASHPID" ]; then
        SOMNAVEL_ON_EXIT_SHELL=$BASHPID
        SOMNAVEL_ON_EXIT=()
        trap somnavel_on_exit_run EXIT
        trap 'exit 130' INT
        trap 'exit 143' TERM
        trap 'exit 129' HUP
    fi
    SOMNAVEL_ON_EXIT=("$1" "${SOMNAVEL_ON_EXIT[@]}")
}

somnavel_on_exit_run() {
    local somnavel_on_exit_command
    trap - EXIT INT TERM HUP
    # Every command runs, whatever the one before it did.
    set +e
    for somnavel_on_exit_command in "${SOMNAVEL_ON_EXIT[@]}"; do
        eval "$somnavel_on_exit_command"
    done
    SOMNAVEL_ON_EXIT=()
}
