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
        --png|--svg)
            COMPREPLY=($(compgen -f -- "$cur"))
            return ;;
        --out|--frames-png)
            COMPREPLY=($(compgen -d -- "$cur"))
            return ;;
        --mouse)
            return ;;
    esac
    COMPREPLY=($(compgen -W "--settings --style --dump-settings --path --make-path --mouse --png --svg
        --save --frames --frames-png --out --where --help --version" -- "$cur"))
}
complete -o filenames -F _quillora_render quillora-render
