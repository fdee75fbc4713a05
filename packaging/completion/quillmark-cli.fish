# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern
#
# Fish completion for quillmark-cli. Every option of "quillmark-cli --help" must appear here:
# a test compares the two.

set -l no_command "not __fish_seen_subcommand_from show set export import rename history undo redo help"
set -l on_journal "__fish_seen_subcommand_from history undo redo"
set -l on_undo "__fish_seen_subcommand_from undo redo"
set -l on_files "__fish_seen_subcommand_from show set export import rename"
set -l on_set "__fish_seen_subcommand_from set"
set -l on_export "__fish_seen_subcommand_from export"
set -l on_import "__fish_seen_subcommand_from import"
set -l on_rename "__fish_seen_subcommand_from rename"
set -l on_counter "__fish_seen_subcommand_from set rename"

complete -c quillmark-cli -f
complete -c quillmark-cli -n $no_command -a show -d 'Print the six tags of every file'
complete -c quillmark-cli -n $no_command -a set -d 'Compute new tags from templates and write them'
complete -c quillmark-cli -n $no_command -a export -d 'Print a CSV or JSON table of the tags'
complete -c quillmark-cli -n $no_command -a import -d 'Write the tags a table gives'
complete -c quillmark-cli -n $no_command -a rename -d 'Give the files new names from a template'
complete -c quillmark-cli -n $no_command -a history -d 'List the saved batches'
complete -c quillmark-cli -n $no_command -a undo -d 'Give the files of a batch their old tags back'
complete -c quillmark-cli -n $no_command -a redo -d 'Write the tags the last undo took back again'
complete -c quillmark-cli -n $no_command -a help -d 'Print the usage text'
complete -c quillmark-cli -n $no_command -l version -d 'Print the versions of the tool and its tag component'
complete -c quillmark-cli -s h -l help -d 'Print the usage text'

complete -c quillmark-cli -n $on_files -F
complete -c quillmark-cli -n $on_files -l json -d 'Print one JSON array of objects'
complete -c quillmark-cli -n $on_files -x -l read-encoding -a 'utf-8 windows-1250 windows-1251 windows-1252 windows-1253 windows-1254 windows-1255 windows-1256 windows-1257 windows-1258 windows-874 shift_jis gbk euc-kr big5 iso-8859-1' -d 'Code page of tags that name none'
complete -c quillmark-cli -n "__fish_seen_subcommand_from show export" -l all -d 'Print the other INFO items too'

complete -c quillmark-cli -n $on_set -x -l title -d 'Template of Title'
complete -c quillmark-cli -n $on_set -x -l author -d 'Template of Author'
complete -c quillmark-cli -n $on_set -x -l copyright -d 'Template of Copyright'
complete -c quillmark-cli -n $on_set -x -l comment -d 'Template of Comment'
complete -c quillmark-cli -n $on_set -x -l category -d 'Template of Category'
complete -c quillmark-cli -n $on_set -x -l genre -d 'Template of Genre'
complete -c quillmark-cli -n $on_set -x -l case -a 'unchanged lower upper first words' -d 'Change the letter case'
complete -c quillmark-cli -n $on_set -x -l search -d 'Text to find (case-sensitive)'
complete -c quillmark-cli -n $on_set -x -l replace -d 'Text to put in its place'
complete -c quillmark-cli -n $on_set -x -l apply-to -a 'title author copyright comment category genre all' -d 'Tags that --case and --search act on'
complete -c quillmark-cli -n $on_counter -x -l counter-from -d 'Value of {C} for the first file, 0 to 1024'
complete -c quillmark-cli -n $on_counter -x -l counter-step -d 'Added for each further file, 1 to 255'
complete -c quillmark-cli -n $on_counter -x -l counter-digits -d 'At least this many digits, 1 to 10'
complete -c quillmark-cli -n $on_set -x -l encoding -a 'utf-8 windows-1252' -d 'Encoding of the new values'
complete -c quillmark-cli -n $on_set -x -l item -d 'Template of another INFO item: NAME=TEMPLATE'
complete -c quillmark-cli -n $on_set -x -l from-name -d 'Take values out of each file name by a pattern'
complete -c quillmark-cli -n $on_set -l recode -d 'Write every item again in the encoding of the new values'
complete -c quillmark-cli -n $on_set -l dry-run -d 'Print the new tags and write nothing'
complete -c quillmark-cli -n $on_set -l no-undo -d 'Write without a journal: the batch cannot be undone'

complete -c quillmark-cli -n $on_rename -x -l to -d 'Template of the new names, without extension'
complete -c quillmark-cli -n $on_rename -l dry-run -d 'Print the new names and rename nothing'
complete -c quillmark-cli -n $on_rename -l no-undo -d 'Rename without a journal: the batch cannot be undone'

complete -c quillmark-cli -n $on_export -l csv -d 'Print CSV (the default)'
complete -c quillmark-cli -n $on_export -r -F -s o -l output -d 'Write the table to this file'
complete -c quillmark-cli -n $on_import -x -l encoding -a 'utf-8 windows-1252' -d 'Encoding of the new values'
complete -c quillmark-cli -n $on_import -l dry-run -d 'Print the new tags and write nothing'
complete -c quillmark-cli -n $on_import -l no-undo -d 'Write without a journal: the batch cannot be undone'
complete -c quillmark-cli -n $on_journal -l json -d 'Print one JSON array of objects'
complete -c quillmark-cli -n "__fish_seen_subcommand_from history" -l clear -d 'Delete the journals and the old tags they keep (asks first)'
complete -c quillmark-cli -n "__fish_seen_subcommand_from history" -l yes -d 'With --clear: delete without asking'
complete -c quillmark-cli -n $on_undo -l dry-run -d 'Print what would be written and write nothing'
complete -c quillmark-cli -n "__fish_seen_subcommand_from redo" -l no-undo -d 'Write without a journal'
