# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern
#
# Bash completion for quillmark-cli: the commands, the options of each command, the values of
# --case, --apply-to, --encoding and --read-encoding, and file names (also after --output; none
# for history, undo and redo, nor after a template). Every option of "quillmark-cli --help" must appear here: a test
# compares the two.

_quillmark_cli_files()
{
    if declare -F _filedir >/dev/null; then
        _filedir
    else
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$1")
    fi
}

_quillmark_cli()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=""
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    # Bash splits "--case=up" at "=": the option is then one or two words back.
    if [[ $cur == "=" ]]; then
        cur=""
    elif [[ $prev == "=" ]] && ((COMP_CWORD > 1)); then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    fi
    COMPREPLY=()

    if ((COMP_CWORD == 1)); then
        mapfile -t COMPREPLY < <(compgen -W "show set export import rename history undo redo help --help --version" -- "$cur")
        return
    fi
    local command=${COMP_WORDS[1]}
    case $command in
        history | undo | redo)
            if [[ $cur == -* ]]; then
                local options="--json --help"
                [[ $command != history ]] && options+=" --dry-run"
                [[ $command == history ]] && options+=" --clear --yes"
                [[ $command == redo ]] && options+=" --no-undo"
                mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
            fi
            return
            ;;
        show | set | export | import | rename) ;;
        *) return ;;
    esac

    local fields="title author copyright comment category genre"
    if [[ $prev == --read-encoding ]]; then
        local pages="utf-8 windows-1250 windows-1251 windows-1252 windows-1253 windows-1254"
        pages+=" windows-1255 windows-1256 windows-1257 windows-1258 windows-874 shift_jis gbk"
        pages+=" euc-kr big5 iso-8859-1"
        mapfile -t COMPREPLY < <(compgen -W "$pages" -- "$cur")
        return
    fi
    if [[ $command == set ]]; then
        case $prev in
            --case)
                mapfile -t COMPREPLY < <(compgen -W "unchanged lower upper first words" -- "$cur")
                return
                ;;
            --apply-to)
                # A comma-separated list: complete its last item.
                local head="" last=$cur
                if [[ $cur == *,* ]]; then
                    head=${cur%,*},
                    last=${cur##*,}
                fi
                mapfile -t COMPREPLY < <(compgen -P "$head" -W "$fields all" -- "$last")
                return
                ;;
            --encoding)
                mapfile -t COMPREPLY < <(compgen -W "utf-8 windows-1252" -- "$cur")
                return
                ;;
            --title | --author | --copyright | --comment | --category | --genre | --search | \
                --replace | --counter-from | --counter-step | --counter-digits | --item | \
                --from-name)
                # Free text or a number: nothing to offer.
                return
                ;;
        esac
    fi
    if [[ $command == rename ]]; then
        case $prev in
            --to | --counter-from | --counter-step | --counter-digits)
                # A template or a number: nothing to offer.
                return
                ;;
        esac
    fi
    if [[ $command == import && $prev == --encoding ]]; then
        mapfile -t COMPREPLY < <(compgen -W "utf-8 windows-1252" -- "$cur")
        return
    fi
    if [[ $command == export && ($prev == --output || $prev == -o) ]]; then
        _quillmark_cli_files "$cur"
        return
    fi

    local i
    for ((i = 2; i < COMP_CWORD; i++)); do
        if [[ ${COMP_WORDS[i]} == "--" ]]; then
            _quillmark_cli_files "$cur"
            return
        fi
    done
    if [[ $cur == -* ]]; then
        local options="--json --help"
        if [[ $command == set ]]; then
            options+=" --title --author --copyright --comment --category --genre --case"
            options+=" --search --replace --apply-to --counter-from --counter-step"
            options+=" --counter-digits --encoding --dry-run --no-undo --item --recode"
            options+=" --from-name"
        elif [[ $command == export ]]; then
            options+=" --csv --output --all"
        elif [[ $command == import ]]; then
            options+=" --encoding --dry-run --no-undo"
        elif [[ $command == rename ]]; then
            options+=" --to --counter-from --counter-step --counter-digits --dry-run --no-undo"
        else
            options+=" --all"
        fi
        options+=" --read-encoding"
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
        return
    fi
    _quillmark_cli_files "$cur"
}

complete -F _quillmark_cli quillmark-cli
