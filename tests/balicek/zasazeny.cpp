// Exits with what nikde returns; the declaration suffices to compile, linking needs a definition.
int nikde();

int main()
{
    return nikde();
}
