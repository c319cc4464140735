# bash completion for quillora-render
_quillora_render() {
    local cur prev
    COMPREPLY=()
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    case $prev in
        --style)
            COMPREPLY=($(compgen -W "sine tan line circles ellipses lissajous test vondu1383" -- "$cur"))
            return ;;
        --make-path)
            COMPREPLY=($(compgen -W "hypotrochoid circle lissajous epitrochoid" -- "$cur"))
            return ;;
        --settings)
            COMPREPLY=($(compgen -f -X '!*.ini' -- "$cur") $(compgen -d -- "$cur"))
            return ;;
        --path)
            COMPREPLY=($(compgen -f -X '!*.curve' -- "$cur") $(compgen -d -- "$cur"))
            return ;;
        --png|--svg|--video)
            COMPREPLY=($(compgen -f -- "$cur"))
            return ;;
        --set|--sweep)
            # The controls the renderer knows, from its own list.
            local names
            names=$("${COMP_WORDS[0]}" --list-settings 2>/dev/null | cut -f1)
            compopt -o nospace 2>/dev/null
            COMPREPLY=($(compgen -W "$names" -S = -- "$cur"))
            return ;;
        --out|--frames-png)
            COMPREPLY=($(compgen -d -- "$cur"))
            return ;;
        --mouse|--size|--fps|-j|--jobs|--threads)
            return ;;
    esac
    COMPREPLY=($(compgen -W "--settings --style --set --size --dump-settings --list-settings --path
        --make-path --mouse --png --svg --save --frames --frames-png --video --fps --out --sweep -j
        --jobs --threads --sweep-commands --quiet --where --help --version" -- "$cur"))
}
complete -o filenames -F _quillora_render quillora-render
