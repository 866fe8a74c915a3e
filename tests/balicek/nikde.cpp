// Returns a constant 0 and depends on no input or state.
int nikde()
{
    return 0;
}
